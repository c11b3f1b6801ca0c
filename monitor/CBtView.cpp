/*
 * Puts BtScreen's layout into this pane, sizing its scroll area after the labels.
 */
#include "CBtView.h"

#include "BtScreen.h"

void CBtView::DrawStaticText() {
    PutBtStaticText(*this);
    SizeScrollArea();
}

void CBtView::ShowBtActivity(const GlobalDiagRecord& cur, const GlobalDiagRecord& prev) {
    PutBtActivity(*this, cur, prev);
}
