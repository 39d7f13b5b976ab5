#pragma once

#include <QString>

#include <memory>

class AppContext;
class QDialog;

// What one open greeting dialog holds; it outlives the dialog so the page reads it after the answer.
struct GreetingEntry {
    QString title;
    QString body;
    QString picture;
};

// The greeting dialog shared by the single and the bulk greeting: title, message and an optional
// picture, written into `entry` as they change. `sendLabel` names the accepting button.
QDialog* greetingDialog(AppContext& context, const QString& heading, const QString& sendLabel,
                        const std::shared_ptr<GreetingEntry>& entry);
