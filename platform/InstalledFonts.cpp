#include "InstalledFonts.h"

#include <QFontDatabase>
#include <QRegularExpression>

QString FamilyWithoutFoundry(const QString& family)
{
    static const QRegularExpression foundry(QStringLiteral(" \\[[^\\]]*\\]$"));
    return QString(family).remove(foundry);
}

QStringList InstalledFontFamilies()
{
    QStringList families;
    for (const QString& family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family))
            families << FamilyWithoutFoundry(family);
    families.removeDuplicates();
    return families;
}
