// The time dialog's controls as a test reaches them: found by their object names, as a user's
// tool would, since the dialog keeps them to itself.
#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>

#include "ui/TimeDialog.h"

struct TimeDialogControls {
    QLineEdit* lengthEdit;
    QLineEdit* reminderEdit;
    QCheckBox* ledCheck;
    QPushButton* okButton;
    QPushButton* cancelButton;
};

template <typename T>
T* namedChild(const TimeDialog& d, const char* name)
{
    T* child = d.findChild<T*>(QString::fromLatin1(name));
    if (!child) {
        // A renamed control would otherwise be a null pointer somewhere in the test.
        std::fprintf(stderr, "TimeDialog has no %s named %s\n", T::staticMetaObject.className(), name);
        std::abort();
    }
    return child;
}

inline TimeDialogControls controls(const TimeDialog& d)
{
    return {.lengthEdit = namedChild<QLineEdit>(d, "lengthEdit"),
            .reminderEdit = namedChild<QLineEdit>(d, "reminderEdit"),
            .ledCheck = namedChild<QCheckBox>(d, "ledCheck"),
            .okButton = namedChild<QPushButton>(d, "okButton"),
            .cancelButton = namedChild<QPushButton>(d, "cancelButton")};
}
