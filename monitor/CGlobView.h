#pragma once
// The upper pane: rack status table and global diagnostic counters.

#include "CBrmTextView.h"

class CMainFrame;

class CGlobView : public CBrmTextView {
    Q_OBJECT

  public:
    explicit CGlobView(QWidget* parent = nullptr) : CBrmTextView(parent) {}

    void DrawStaticText();
    // Puts what differs between the frame's current and previous reading.
    void ShowGlobalDiag();

    CMainFrame* Frame = nullptr;
};
