/*
 * Puts GlobScreen's layout into this pane, sizing its scroll area after the labels.
 */
#include "CGlobView.h"

#include "GlobScreen.h"

void CGlobView::DrawStaticText() {
    PutGlobStaticText(*this);
    SizeScrollArea();
}

void CGlobView::ShowGlobalDiag(const GlobalDiagRecord& cur, const GlobalDiagRecord& prev) {
    PutGlobalDiag(*this, cur, prev);
}
