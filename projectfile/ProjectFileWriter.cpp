#include "ProjectFileWriter.h"

#include "Addressing.h"
#include "BlockMapping.h"
#include "CodeTexts.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Lines are assembled here and handed to the stream in one piece. A BtMod
// line with 64 configuration words is well below 1 KiB.
class LineBuffer {
  public:
    void Add(const char* text, std::size_t length) {
        std::memcpy(Text + Length, text, length);
        Length += length;
    }
    void Add(const char* text) { Add(text, std::strlen(text)); }
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        va_list args;
        va_start(args, format);
        int n = std::vsnprintf(Text + Length, sizeof Text - Length, format, args);
        va_end(args);
        std::size_t room = sizeof Text - Length - 1;
        Length +=
            n < 0 ? 0 : (static_cast<std::size_t>(n) < room ? static_cast<std::size_t>(n) : room);
    }
    // " 0x%04x" without a printf per word: the words dominate a large file.
    void AddHexWord(std::uint16_t word) {
        static const char digits[] = "0123456789abcdef";
        char* p = Text + Length;
        p[0] = ' ';
        p[1] = '0';
        p[2] = 'x';
        p[3] = digits[(word >> 12) & 0xF];
        p[4] = digits[(word >> 8) & 0xF];
        p[5] = digits[(word >> 4) & 0xF];
        p[6] = digits[word & 0xF];
        Length += 7;
    }
    void WriteTo(std::ostream& out) {
        Add("\r\n", 2);
        out.write(Text, static_cast<std::streamsize>(Length));
        Length = 0;
    }

  private:
    char Text[1024];
    std::size_t Length = 0;
};

// Image fields taken over from a module need not be NUL-terminated.
std::size_t FieldLength(const char* field, std::size_t width) {
    return strnlen(field, width);
}

void WriteEmptyLine(std::ostream& out) {
    out.write("\r\n", 2);
}

void WriteRackLines(const RioConfigModel& model, std::ostream& out, LineBuffer& line) {
    for (unsigned s = 0; s < SegCount; ++s) {
        std::uint8_t b = model.Cfg.RackTbl[s];
        if (b == 0) {
            continue;
        }
        line.Printf("Rack, 0o%02o, %u, %u", SegRack(s), SegModGrp(s) * 2,
                    (b & EndModGrpMask) * 2u + 1);
        line.WriteTo(out);
    }
}

void WriteBtModLine(const RioConfigModel& model, unsigned bt, std::ostream& out, LineBuffer& line) {
    const BtModRec& rec = model.Cfg.BtMod[bt];
    line.Printf("BtMod, 0o%02o, %u, %u, Mode=%s, Type=\"", BtRack(bt), BtIoGroup(bt), BtSlot(bt),
                ModeText(rec.Mode));
    std::size_t typeLength = FieldLength(rec.Type, TypeChars);
    line.Add(rec.Type, typeLength);
    line.Add("\"", 1);
    // Pads so that the lengths start in one column whatever the type.
    line.Add("                ", TypeChars - typeLength);
    line.Printf(", BtrLen=%2u, BtwLen=%2u, BtrTme=%5u, BtwTme=%5u", unsigned{rec.BtrLen},
                unsigned{rec.BtwLen}, unsigned{rec.BtrTme}, unsigned{rec.BtwTme});
    if (rec.CfgLen != 0) {
        if (rec.BtFlags & BtFlagCfgForce) {
            line.Add(", CfgForce");
        }
        line.Printf(", CfgLen=%2u", unsigned{rec.CfgLen});
        if (rec.Mode == BtModeAuto) {
            line.Add(",", 1);
            // A module row holds 64 words; a larger count from a module
            // image must not read past it.
            unsigned words = rec.CfgLen < CfgWordsPerModule ? rec.CfgLen : CfgWordsPerModule;
            for (unsigned w = 0; w < words; ++w) {
                line.AddHexWord(model.CfgDataTbl[bt][w]);
            }
        }
    }
    line.WriteTo(out);
}

void WriteRackMapLines(const RioConfigModel& model, Dir dir, std::ostream& out, LineBuffer& line) {
    for (unsigned r = 0; r < RackCount; ++r) {
        const MapEntry& e = model.Cfg.RackMapTbl[r];
        if (dir == Dir::Input && e.InpBlk != NotMapped) {
            line.Printf("MapRackInp, 0o%02o, %u, %3u", r, unsigned{e.InpBlk}, unsigned{e.InpOfs});
            line.WriteTo(out);
        } else if (dir == Dir::Output && e.OutBlk != NotMapped) {
            line.Printf("MapRackOut, 0o%02o, %u, %3u", r, unsigned{e.OutBlk}, unsigned{e.OutOfs});
            line.WriteTo(out);
        }
    }
}

void WriteBtMapLines(const RioConfigModel& model, Dir dir, std::ostream& out, LineBuffer& line) {
    for (unsigned bt = 0; bt < BtCount; ++bt) {
        const MapEntry& e = model.Cfg.BtMapTbl[bt];
        const BtModRec& rec = model.Cfg.BtMod[bt];
        if (dir == Dir::Input && e.InpBlk != NotMapped) {
            line.Printf("MapBtModInp, 0o%02o, %u, %u, %u, %3u ; Len=%3u words", BtRack(bt),
                        BtIoGroup(bt), BtSlot(bt), unsigned{e.InpBlk}, unsigned{e.InpOfs},
                        rec.BtrLen + 2u);
            line.WriteTo(out);
        } else if (dir == Dir::Output && e.OutBlk != NotMapped) {
            line.Printf("MapBtModOut, 0o%02o, %u, %u, %u, %3u ; Len=%3u words", BtRack(bt),
                        BtIoGroup(bt), BtSlot(bt), unsigned{e.OutBlk}, unsigned{e.OutOfs},
                        rec.BtwLen + 2u);
            line.WriteTo(out);
        }
    }
}

} // namespace

void WriteProjectFile(const RioConfigModel& model, std::ostream& out) {
    LineBuffer line;
    line.Add(ProjectHeader);
    line.WriteTo(out);
    WriteEmptyLine(out);

    line.Add("TelvaName, \"");
    line.Add(model.Cfg.TelvaName, FieldLength(model.Cfg.TelvaName, NameChars));
    line.Add("\"");
    line.WriteTo(out);
    WriteEmptyLine(out);

    line.Printf("Baud, %s", BaudText(model.Cfg.BaudCode));
    line.WriteTo(out);
    WriteEmptyLine(out);

    if (model.Cfg.CfgFlags & CfgFlagLedDebugMode) {
        line.Add("LedDebugMode");
        line.WriteTo(out);
        WriteEmptyLine(out);
    }

    WriteRackLines(model, out, line);
    WriteEmptyLine(out);

    for (unsigned bt = 0; bt < BtCount; ++bt) {
        if (IsBtPresent(model, bt)) {
            WriteBtModLine(model, bt, out, line);
        }
    }
    WriteEmptyLine(out);

    WriteRackMapLines(model, Dir::Input, out, line);
    WriteEmptyLine(out);
    WriteRackMapLines(model, Dir::Output, out, line);
    WriteEmptyLine(out);
    WriteBtMapLines(model, Dir::Input, out, line);
    WriteEmptyLine(out);
    WriteBtMapLines(model, Dir::Output, out, line);
    WriteEmptyLine(out);
}
