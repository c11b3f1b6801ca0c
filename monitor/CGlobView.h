#pragma once
// The upper pane: rack status table and global diagnostic counters. It is
// handed each reading with the one before; it knows nothing of the window.

#include "AdapterDiag.h"
#include "CBrmTextView.h"

class CGlobView : public CBrmTextView {
    Q_OBJECT

  public:
    explicit CGlobView(QWidget* parent = nullptr) : CBrmTextView(parent) {}

    void DrawStaticText();
    // Puts what differs between the current and the previous reading.
    void ShowGlobalDiag(const GlobalDiagRecord& cur, const GlobalDiagRecord& prev);
};
