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
T* NamedChild(const TimeDialog& d, const char* name)
{
    T* child = d.findChild<T*>(QString::fromLatin1(name));
    if (!child) {
        // A renamed control would otherwise be a null pointer somewhere in the test.
        std::fprintf(stderr, "TimeDialog has no %s named %s\n", T::staticMetaObject.className(), name);
        std::abort();
    }
    return child;
}

inline TimeDialogControls Controls(const TimeDialog& d)
{
    return {.lengthEdit = NamedChild<QLineEdit>(d, "lengthEdit"),
            .reminderEdit = NamedChild<QLineEdit>(d, "reminderEdit"),
            .ledCheck = NamedChild<QCheckBox>(d, "ledCheck"),
            .okButton = NamedChild<QPushButton>(d, "okButton"),
            .cancelButton = NamedChild<QPushButton>(d, "cancelButton")};
}
