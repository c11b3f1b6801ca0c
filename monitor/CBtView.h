#pragma once
// The lower pane: block-transfer activity per rack, I/O group and slot. It
// is handed each reading with the one before; it knows nothing of the window.

#include "AdapterDiag.h"
#include "CBrmTextView.h"

class CBtView : public CBrmTextView {
    Q_OBJECT

  public:
    explicit CBtView(QWidget* parent = nullptr) : CBrmTextView(parent) {}

    void DrawStaticText();
    // Puts the racks whose bits differ between the current and previous reading.
    void ShowBtActivity(const GlobalDiagRecord& cur, const GlobalDiagRecord& prev);
};
