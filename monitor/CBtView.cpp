#include "CBtView.h"

#include "BtScreen.h"
#include "CMainFrame.h"

void CBtView::DrawStaticText() {
    PutBtStaticText(*this);
    SizeScrollArea();
}

void CBtView::ShowBtActivity() {
    PutBtActivity(*this, Frame->Monitor().CurDiag, Frame->Monitor().PrevDiag);
}
