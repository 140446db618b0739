// The dialogs' shared look: their font, and the list boxes' row height and tooltips for cut-off rows.
#include "DialogLook.h"

#include <QApplication>
#include <QHelpEvent>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QToolTip>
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

    // A row too narrow for its text shows it cut short ("WenQuanYi Micro …"): the tooltip shows it whole.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        if (event->type() == QEvent::ToolTip && index.isValid()) {
            QStyleOptionViewItem item = option;
            initStyleOption(&item, index);
            const QStyle* style = item.widget ? item.widget->style() : QApplication::style();
            const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
            const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, item.widget) + 1;
            if (item.fontMetrics.horizontalAdvance(item.text) > room.width() - 2 * margin) {
                QToolTip::showText(event->globalPos(), item.text, view->viewport(), option.rect);
                return true;
            }
        }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }

private:
    int height_;
};

} // namespace

QFont dialogFont(int pixelSize)
{
    // The substitutes are listed here too, so the dialogs look the same where they were not installed.
    const QString designed = QStringLiteral("宋体");
    QFont font;
    font.setFamilies(QStringList{designed} + chineseFontSubstitutes(designed));
    font.setPixelSize(pixelSize);
    return font;
}

void setRowHeight(QListWidget* list, int pixels)
{
    // The designed rows fit a 16-pixel bitmap face; the installed substitutes need more
    // leading, and a row that cuts off descenders is worse than a list that shows fewer rows.
    list->setUniformItemSizes(true);
    list->setItemDelegate(new FixedRowDelegate(std::max(pixels, list->fontMetrics().height()), list));
}
