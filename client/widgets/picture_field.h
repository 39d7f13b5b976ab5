#pragma once

#include "platform/pickers.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

// A slot for one picture (or video) file: a button that shows the chosen picture, or words asking
// for one while empty, in one of three looks (see Look); the framed looks add a remove button once
// something is chosen. The file is only referred to by its path; it is never copied, re-encoded or
// deleted.
// While the slot shows a text ("Upload " + label, "Tap to upload " + label, a screen's own words, or
// the file's name), that text is its accessible name, so that voice control and screen readers meet
// the words on screen; a picture is named after the slot and the file. The slot's label is its
// description, or the hint where one is shown.
class PictureField : public QWidget {
    Q_OBJECT
public:
    PictureField(const QString& label, Pickers& pickers, Pickers::Kind kind = Pickers::Kind::Image,
                 QWidget* parent = nullptr);

    enum class Look {
        Slot,   // a framed button: icon and "Upload " + label, or a preview of the picture beside its frame
        Upload, // a frame the picture fills, with a dark gradient and an edit mark; empty, it reads
                // "Tap to upload " + label over the hint
        Disc,   // a round grey disc with a camera sign, filled by the picture cut round
    };
    void setLook(Look look);
    // The small line under the words of an empty Upload slot ("JPG, PNG or JPEG"); it is the slot's
    // accessible description.
    void setHint(const QString& hint);

    QString label() const { return m_label; }
    QString path() const { return m_path; }
    bool isEmpty() const { return m_path.isEmpty(); }
    void setPath(const QString& path);
    void clear() { setPath({}); }

    // Whether cancelling the picker empties the slot (some forms want that) or keeps the choice.
    void setCancelClears(bool clears) { m_cancelClears = clears; }
    // Replaces the plain file dialog, e.g. with a sheet offering camera and gallery. It answers the
    // chosen path, or nothing when the user cancelled.
    using Chooser = std::function<QCoro::Task<std::optional<QString>>()>;
    void setChooser(Chooser chooser) { m_chooser = std::move(chooser); }
    // Height of the preview area; the preview keeps the picture's proportions inside it.
    void setPreviewHeight(int height);

    // Runs the chooser (or the file dialog) and takes its answer.
    QCoro::Task<> choose();

    QPushButton* button() const;

Q_SIGNALS:
    void pathChanged(const QString& path);

private:
    void showPath();

    QString m_label;
    Look m_look = Look::Slot;
    Pickers& m_pickers;
    Pickers::Kind m_kind;
    QString m_path;
    bool m_cancelClears = false;
    Chooser m_chooser;
    int m_previewHeight = 120;
    class SlotButton* m_button;
    QToolButton* m_remove;
};
