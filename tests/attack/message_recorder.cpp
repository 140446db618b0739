// Preloaded into the real program by run-attacks.sh: every modal dialog that is a message box
// has its caption and text appended to the file named by TAVRIN_ATTACK_MESSAGES, then shows as
// usual. X11 offers no way to read a box's text from outside.
#include <QDialog>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

int QDialog::exec()
{
    if (const auto* box = qobject_cast<QMessageBox*>(this)) {
        if (const char* name = std::getenv("TAVRIN_ATTACK_MESSAGES")) {
            if (std::FILE* out = std::fopen(name, "a")) {
                QString text = box->text();
                text.replace(QLatin1Char('\n'), QLatin1Char(' '));
                std::fprintf(out, "%s\t%s\n", qUtf8Printable(box->windowTitle()), qUtf8Printable(text));
                std::fclose(out);
            }
        }
    }
    using Exec = int (*)(QDialog*);
    static const auto real = reinterpret_cast<Exec>(::dlsym(RTLD_NEXT, "_ZN7QDialog4execEv"));
    return real(this);
}
