#pragma once
// The lower pane: block-transfer activity per rack, I/O group and slot.

#include "CBrmTextView.h"

class CMainFrame;

class CBtView : public CBrmTextView {
    Q_OBJECT

  public:
    explicit CBtView(QWidget* parent = nullptr) : CBrmTextView(parent) {}

    void DrawStaticText();
    // Puts the racks whose bits differ between the current and previous reading.
    void ShowBtActivity();

    CMainFrame* Frame = nullptr;
};
