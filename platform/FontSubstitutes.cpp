// The Windows-name table, and its registration with Qt's font substitution.
#include "FontSubstitutes.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <array>

#include "InstalledFonts.h"

namespace {

// Candidate families per kind of face, best first. A face missing here falls back to the
// next kind rather than to whatever fontconfig picks, which in a non-Chinese locale is the
// Japanese variant of the CJK fonts.
const QStringList kSerif = {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Source Han Serif SC"),
                            QStringLiteral("Source Han Serif CN"), QStringLiteral("AR PL SungtiL GB")};
const QStringList kSans = {QStringLiteral("Noto Sans CJK SC"),    QStringLiteral("Source Han Sans SC"),
                           QStringLiteral("Source Han Sans CN"),  QStringLiteral("WenQuanYi Micro Hei"),
                           QStringLiteral("WenQuanYi Zen Hei")};
const QStringList kKai = {QStringLiteral("AR PL UKai CN"), QStringLiteral("AR PL KaitiM GB")};

struct Entry {
    QStringList names; // the Windows names, Chinese and English
    QStringList candidates;
};

const std::array<Entry, 4>& table()
{
    static const std::array<Entry, 4> table = {{
        {{QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("新宋体"), QStringLiteral("NSimSun"),
          QStringLiteral("仿宋"), QStringLiteral("FangSong"), QStringLiteral("仿宋_GB2312"),
          QStringLiteral("FangSong_GB2312")},
         kSerif + kSans},
        {{QStringLiteral("黑体"), QStringLiteral("SimHei")}, kSans + kSerif},
        {{QStringLiteral("微软雅黑"), QStringLiteral("Microsoft YaHei")}, kSans + kSerif},
        {{QStringLiteral("楷体"), QStringLiteral("KaiTi"), QStringLiteral("楷体_GB2312"), QStringLiteral("KaiTi_GB2312")},
         kKai + kSerif + kSans},
    }};
    return table;
}

QStringList onlyInstalled(const QStringList& candidates, const QStringList& installed)
{
    QStringList found;
    for (const QString& c : candidates)
        if (installed.contains(c, Qt::CaseInsensitive))
            found << c;
    return found;
}

bool isOtherRegionCjkFace(const QString& family)
{
    if (!family.contains(QLatin1String("CJK"), Qt::CaseInsensitive))
        return false;
    for (const char* region : {" JP", " KR", " TC", " HK"})
        if (family.endsWith(QLatin1String(region), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

QStringList chineseFontSubstitutes(const QString& family, const QStringList& installed)
{
    for (const Entry& e : table())
        if (e.names.contains(family, Qt::CaseInsensitive))
            return onlyInstalled(e.candidates, installed);
    return {};
}

QStringList chineseFontSubstitutes(const QString& family)
{
    return chineseFontSubstitutes(family, installedFontFamilies());
}

QStringList windowsChineseFontNames()
{
    QStringList names;
    for (const Entry& e : table())
        names += e.names;
    return names;
}

void installFontSubstitutes()
{
    const QStringList installed = installedFontFamilies();
    for (const QString& name : windowsChineseFontNames()) {
        QFont::removeSubstitutions(name);
        const QStringList subs = chineseFontSubstitutes(name, installed);
        if (!subs.isEmpty())
            QFont::insertSubstitutions(name, subs);
    }

    // Menus and message boxes draw in the default font; Han characters it lacks would come
    // from fontconfig's choice for the locale, a Japanese face in a non-Chinese one.
    const QStringList sans = onlyInstalled(kSans, installed);
    if (sans.isEmpty())
        return;
    QFont font = QApplication::font();
    const QString resolved = familyWithoutFoundry(QFontInfo(font).family());
    QStringList families;
    if (!isOtherRegionCjkFace(resolved) && !sans.contains(resolved, Qt::CaseInsensitive))
        families << resolved;
    families += sans;
    if (font.families() != families) {
        font.setFamilies(families);
        QApplication::setFont(font);
    }
}
