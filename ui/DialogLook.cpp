// The dialogs' shared look: their font and the list boxes' row height.
#include "DialogLook.h"

#include <QListWidget>
#include <QStyledItemDelegate>
#include <algorithm>

#include "platform/FontSubstitutes.h"

namespace {

class FixedRowDelegate : public QStyledItemDelegate {
public:
    FixedRowDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
    }

private:
    int height_;
};

} // namespace

QFont DialogFont(int pixelSize)
{
    // The substitutes are listed here too, so the dialogs look the same where they were not installed.
    const QString designed = QStringLiteral("宋体");
    QFont font;
    font.setFamilies(QStringList{designed} + ChineseFontSubstitutes(designed));
    font.setPixelSize(pixelSize);
    return font;
}

void SetRowHeight(QListWidget* list, int pixels)
{
    // The designed rows fit a 16-pixel bitmap face; the installed substitutes need more
    // leading, and a row that cuts off descenders is worse than a list that shows fewer rows.
    list->setUniformItemSizes(true);
    list->setItemDelegate(new FixedRowDelegate(std::max(pixels, list->fontMetrics().height()), list));
}
