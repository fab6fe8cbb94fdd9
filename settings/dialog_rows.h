#pragma once

#include <vector>

class QWidget;

// Stacks the rows of a settings page from the top of its frame down, so that every
// text fits whatever language gave it: a lead (label or check box) with its field at
// the right edge when the lead fits beside the field, else the lead on lines of its
// own (a label wraps) and the field under it. Nothing ever lies under a field.
namespace DialogRows {

constexpr int kMargin = 12;  // from the frame's sides
constexpr int kFieldHeight = 21;

struct Row {
    QWidget* lead = nullptr;   // null: the field alone
    QWidget* field = nullptr;  // null: the lead alone, on the whole width
    int fieldWidth = 0;        // 0: the whole width
    int fieldLeft = -1;        // from the frame's left; -1: at the right edge
    int fieldHeight = kFieldHeight;
};

// The width a lead needs on one line.
int oneLineWidth(const QWidget* lead);
// Places the rows, which share one frame whose inner width is `width`; returns the
// frame's height that holds them.
int stack(int width, const std::vector<Row>& rows);

}  // namespace DialogRows
