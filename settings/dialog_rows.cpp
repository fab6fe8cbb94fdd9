/*
 * Places each row at a running height y and moves y past it in one of three ways: a field alone, a
 * lead beside its field, or a lead across the width with the field under it.
 */
#include "settings/dialog_rows.h"

#include <QLabel>
#include <QWidget>
#include <algorithm>

namespace DialogRows {

namespace {

constexpr int kTop = 22;  // under the frame's title
constexpr int kGap = 5;   // between two rows
constexpr int kBesideGap = 6;

}  // namespace

int oneLineWidth(const QWidget* lead) {
    if (const auto* label = qobject_cast<const QLabel*>(lead)) {
        // The text's width, plus the label's margin on both sides, plus two pixels.
        return label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->margin() + 2;
    }
    return lead->sizeHint().width();
}

namespace {

int leadHeight(QWidget* lead, int width) {
    if (auto* label = qobject_cast<QLabel*>(lead)) {
        // Turns wrapping on for good; the font's height keeps an empty label one line high.
        label->setWordWrap(true);
        return std::max(label->heightForWidth(width), label->fontMetrics().height());
    }
    return lead->sizeHint().height();
}

}  // namespace

int stack(int width, const std::vector<Row>& rows) {
    int y = kTop;
    for (const Row& row : rows) {
        const int fieldWidth = row.fieldWidth > 0 ? row.fieldWidth : width;
        // With width 300 and fieldWidth 100, fieldX is 12 + 300 - 100 = 212 and besideRoom 212 -
        // 12 - 6 = 194, so a lead up to 194 wide goes beside the field.
        const int fieldX = row.fieldLeft >= 0 ? row.fieldLeft : kMargin + width - fieldWidth;
        if (!row.lead) {
            // A row without a lead must have a field.
            row.field->setGeometry(fieldX, y, fieldWidth, row.fieldHeight);
            y += row.fieldHeight + kGap;
            continue;
        }
        const int besideRoom = fieldX - kMargin - kBesideGap;
        if (row.field && oneLineWidth(row.lead) <= besideRoom) {
            const int h = leadHeight(row.lead, besideRoom);
            // The shorter of lead and field is centred on the taller.
            const int rowHeight = std::max(h, row.fieldHeight);
            row.lead->setGeometry(kMargin, y + (rowHeight - h) / 2, besideRoom, h);
            row.field->setGeometry(fieldX, y + (rowHeight - row.fieldHeight) / 2, fieldWidth,
                                   row.fieldHeight);
            y += rowHeight + kGap;
            continue;
        }
        const int h = leadHeight(row.lead, width);
        row.lead->setGeometry(kMargin, y, width, h);
        // Only 2 pixels between a lead and its own field; a lead without a field takes the whole
        // width.
        y += h + (row.field ? 2 : kGap);
        if (row.field) {
            row.field->setGeometry(fieldX, y, fieldWidth, row.fieldHeight);
            y += row.fieldHeight + kGap;
        }
    }
    // A last gap under the lowest row.
    return y + kGap;
}

}  // namespace DialogRows
