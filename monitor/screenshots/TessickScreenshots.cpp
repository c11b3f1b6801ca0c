// Renders Tessick's window after a first reading and after a reading that
// changes values across both panes, as the screen holds them (the panes
// draw only what changed): tessick-screenshots <folder>. No module is
// contacted; the readings are handed to the panes as polling would.

#include "CBtView.h"
#include "CGlobView.h"
#include "CMainFrame.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QScrollBar>
#include <cstdio>
#include <cstring>

namespace {

class SilentPrompter : public Prompter {
  public:
    MsgAnswer Ask(const std::string& text, const std::string& caption, MsgButtons,
                  MsgIcon) override {
        std::fprintf(stderr, "box [%s] %s\n", caption.c_str(), text.c_str());
        return MsgAnswer::Cancel;
    }
};

void Settle() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
    }
}

GlobalDiagRecord FirstReading() {
    GlobalDiagRecord r;
    std::memset(&r, 0, sizeof r);
    r.Tx = 7;
    r.RxGood = 1000;
    r.RxTout = 3;
    r.PrtclErr = 3;
    r.UpdAvg = 10;
    r.UpdMin = 5;
    r.UpdMax = 20;
    r.RackStatusBits[0] = 1u << 3; // rack 00, group 6
    r.Rack[035].BtrBits = 0x0003;  // rack 35: R R
    r.Rack[076].BtwBits = 0x00F0;  // rack 76
    return r;
}

// Values that grow, shrink, move and clear, in every part of both panes.
GlobalDiagRecord Changed(GlobalDiagRecord r) {
    r.Tx = 12;
    r.RxGood = 0;
    r.RxTout = 0;
    r.PrtclMsk = 0x00A5;
    r.RackStatusBits[0] = 1u << 1;     // the bit moved from row 6 to row 2
    r.RackStatusBits[7] = 0x0FFFFFFFu; // racks 70 to 76: the last column
    r.Rack[040].BtwBits = 0x8000;      // rack 40, BTW bit 15
    r.Rack[076].BtwBits = 0x8001;
    return r;
}

class Camera {
  public:
    explicit Camera(const QString& folder) : folder_(folder) {}

    // What the screen shows of the window, not a fresh rendering of it.
    void Take(QWidget& window, const QString& name) {
        Settle();
        QPixmap shot = window.screen()->grabWindow(window.winId());
        QString path = QDir(folder_).filePath(name + ".png");
        if (!shot.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ++failures_;
            return;
        }
        std::printf("%s\n", qPrintable(path));
    }

    int Failures() const { return failures_; }

  private:
    QString folder_;
    int failures_ = 0;
};

void Show(CMainFrame& frame, const GlobalDiagRecord& reading) {
    DiagMonitor& monitor = frame.Monitor();
    monitor.CurDiag = reading;
    frame.ShowGlobalDiag(monitor.CurDiag, monitor.PrevDiag);
    frame.ShowBtActivity(monitor.CurDiag, monitor.PrevDiag);
    monitor.PrevDiag = monitor.CurDiag;
    Settle();
}

void ScrollFully(CBrmTextView& pane) {
    pane.horizontalScrollBar()->setValue(pane.horizontalScrollBar()->maximum());
    pane.verticalScrollBar()->setValue(pane.verticalScrollBar()->maximum());
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tessick-screenshots <folder>\n");
        return 2;
    }
    QDir().mkpath(argv[1]);
    Camera camera(argv[1]);
    SilentPrompter prompter;
    SystemClock clock;

    // Large enough to show both panes whole.
    CMainFrame frame(prompter, clock, WindowRect{20, 20, 620, 900});
    frame.setWindowTitle("Line 2 Adapter - TELVA-RIO-VOZI Varrick");
    frame.GlobView()->DrawStaticText();
    frame.BtView()->DrawStaticText();
    frame.show();
    Settle();
    Show(frame, FirstReading());
    camera.Take(frame, "tessick-first-reading");
    Show(frame, Changed(FirstReading()));
    camera.Take(frame, "tessick-after-change");

    // The designed window size, both panes scrolled to their last column
    // and row, then one more change drawn there.
    CMainFrame small(prompter, clock, WindowRect{20, 20, 480, 450});
    small.setWindowTitle("Line 2 Adapter - TELVA-RIO-VOZI Varrick");
    small.GlobView()->DrawStaticText();
    small.BtView()->DrawStaticText();
    small.show();
    Settle();
    Show(small, FirstReading());
    ScrollFully(*small.GlobView());
    ScrollFully(*small.BtView());
    Settle();
    Show(small, Changed(FirstReading()));
    camera.Take(small, "tessick-scrolled-after-change");
    return camera.Failures() == 0 ? 0 : 1;
}
