#pragma once

#include <QString>

// What a screen's state tells the user, for the page or the frame to show: its words and its tone.
// A state that says things this way needs no window to be tested.
// With a title it is a banner, in the brand colour or, for a failure, the error colour.
struct Notice {
    enum class Tone { Plain, Success, Failure };
    QString text;
    Tone tone = Tone::Plain;
    QString title{};
};
