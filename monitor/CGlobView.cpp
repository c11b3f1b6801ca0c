#include "CGlobView.h"

#include "CMainFrame.h"
#include "GlobScreen.h"

void CGlobView::DrawStaticText() {
    PutGlobStaticText(*this);
    SizeScrollArea();
}

void CGlobView::ShowGlobalDiag() {
    PutGlobalDiag(*this, Frame->Monitor().CurDiag, Frame->Monitor().PrevDiag);
}
