#pragma once

#include <QPushButton>

// A push button that Enter clicks as well as Space, as on the learner's
// usual desktop, also outside dialogs.
class PushButton : public QPushButton
{
    Q_OBJECT

public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
