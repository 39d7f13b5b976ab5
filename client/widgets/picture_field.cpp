#include "widgets/picture_field.h"

#include "theme/app_theme.h"
#include "theme/icons.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QPointer>
#include <QPushButton>
#include <QTextDocument>
#include <QToolButton>

namespace {

// Decodes only as many pixels as the preview needs, so a 50 MB photograph previews quickly.
QPixmap preview(const QString& path, QSize box) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (full.isValid())
        reader.setScaledSize(full.scaled(box, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

} // namespace

PictureField::PictureField(const QString& label, Pickers& pickers, Pickers::Kind kind, QWidget* parent)
    : QWidget(parent)
    , m_label(label)
    , m_pickers(pickers)
    , m_kind(kind)
    , m_button(new QPushButton(this))
    , m_remove(new QToolButton(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_button->setProperty("role", QStringLiteral("pictureSlot"));
    m_button->setAccessibleDescription(label);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setMinimumHeight(m_previewHeight);
    m_button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_remove->setIcon(icons::icon(QStringLiteral("close"), AppTheme::muted));
    m_remove->setAccessibleName(QStringLiteral("Remove ") + label);
    m_remove->setToolTip(QStringLiteral("Remove ") + label);
    m_remove->setAutoRaise(true);
    layout->addWidget(m_button, 1);
    layout->addWidget(m_remove, 0, Qt::AlignTop);
    connect(m_button, &QPushButton::clicked, this, &PictureField::choose);
    connect(m_remove, &QToolButton::clicked, this, &PictureField::clear);
    showPath();
}

void PictureField::setPath(const QString& path) {
    if (path == m_path)
        return;
    m_path = path;
    showPath();
    Q_EMIT pathChanged(m_path);
}

void PictureField::setPreviewHeight(int height) {
    m_previewHeight = height;
    m_button->setMinimumHeight(height);
    showPath();
}

QCoro::Task<> PictureField::choose() {
    QPointer self(this);
    std::optional<QString> chosen;
    if (m_chooser) {
        chosen = co_await m_chooser();
    } else {
        const QString file = co_await m_pickers.pickFile(m_kind);
        if (!file.isEmpty())
            chosen = file;
    }
    if (!self)
        co_return;
    if (chosen && !chosen->isEmpty())
        setPath(*chosen);
    else if (m_cancelClears)
        clear();
}

void PictureField::showPath() {
    m_remove->setVisible(!m_path.isEmpty());
    const QSize box(m_previewHeight * 2, m_previewHeight - 16);
    if (m_path.isEmpty()) {
        m_button->setIcon(icons::icon(m_kind == Pickers::Kind::Image ? QStringLiteral("add_photo_alternate")
                                                                     : QStringLiteral("video_library"),
                                      AppTheme::brand, 32));
        m_button->setIconSize(QSize(32, 32));
        m_button->setText(QStringLiteral("Upload ") + m_label);
        m_button->setAccessibleName({});
        m_button->setToolTip({});
        return;
    }
    const QString name = QFileInfo(m_path).fileName();
    const QPixmap picture = m_kind == Pickers::Kind::Image ? preview(m_path, box) : QPixmap();
    if (picture.isNull()) {
        m_button->setIcon(
            icons::icon(m_kind == Pickers::Kind::Image ? QStringLiteral("image") : QStringLiteral("movie"),
                        AppTheme::brand, 32));
        m_button->setIconSize(QSize(32, 32));
        m_button->setText(name);
        m_button->setAccessibleName({});
    } else {
        m_button->setIcon(picture);
        m_button->setIconSize(picture.size());
        m_button->setText({});
        m_button->setAccessibleName(m_label + QStringLiteral(": ") + name);
    }
    // A tooltip guesses markup like a label: a file named "<b>x</b>.png" shows as written.
    m_button->setToolTip(Qt::convertFromPlainText(name, Qt::WhiteSpaceNoWrap));
}
