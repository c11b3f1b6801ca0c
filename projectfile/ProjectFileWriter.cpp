#include "ProjectFileWriter.h"

#include "Addressing.h"
#include "BlockMapping.h"
#include "CodeTexts.h"

#include <cstdio>
#include <cstring>

namespace {

// Lines are assembled here and handed to the stream 64 KiB at a time: a file
// stream makes a system call every few KiB it is given, and each costs more
// than formatting the lines it carries. A BtMod line with 64 configuration
// words is well below MaxLine. The numbers are formatted by hand: printf per
// field costs more than all the rest.
class LineBuffer {
  public:
    void Add(const char* text, std::size_t length) {
        std::memcpy(Text + Length, text, length);
        Length += length;
    }
    void Add(const char* text) { Add(text, std::strlen(text)); }

    // "%<width>u": right-aligned, padded with blanks.
    void AddUnsigned(unsigned value, unsigned width = 0) {
        char digits[10];
        unsigned n = 0;
        do {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        for (unsigned pad = n; pad < width; ++pad) {
            Text[Length++] = ' ';
        }
        while (n > 0) {
            Text[Length++] = digits[--n];
        }
    }

    // "0o%02o" of a rack number (0..62).
    void AddRack(unsigned rack) {
        Add("0o", 2);
        Text[Length++] = static_cast<char>('0' + (rack >> 3));
        Text[Length++] = static_cast<char>('0' + (rack & 7));
    }

    // " 0x%04x".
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

    // Ends the line; the text goes to the stream when another line might
    // not fit behind it.
    void EndLine(std::ostream& out) {
        Add("\r\n", 2);
        if (Length > sizeof Text - MaxLine) {
            Flush(out);
        }
    }

    void Flush(std::ostream& out) {
        out.write(Text, static_cast<std::streamsize>(Length));
        Length = 0;
    }

  private:
    static constexpr std::size_t MaxLine = 1024;
    char Text[64 * 1024];
    std::size_t Length = 0;
};

// Image fields taken over from a module need not be NUL-terminated.
std::size_t FieldLength(const char* field, std::size_t width) {
    return strnlen(field, width);
}

// "0o%02o, %u, %u": rack, I/O group, slot.
void AddLocation(LineBuffer& line, unsigned bt) {
    line.AddRack(BtRack(bt));
    line.Add(", ");
    line.AddUnsigned(BtIoGroup(bt));
    line.Add(", ");
    line.AddUnsigned(BtSlot(bt));
}

void WriteRackLines(const RioConfigModel& model, std::ostream& out, LineBuffer& line) {
    for (unsigned s = 0; s < SegCount; ++s) {
        std::uint8_t b = model.Cfg.RackTbl[s];
        if (b == 0) {
            continue;
        }
        line.Add("Rack, ");
        line.AddRack(SegRack(s));
        line.Add(", ");
        line.AddUnsigned(SegModGrp(s) * 2);
        line.Add(", ");
        line.AddUnsigned((b & EndModGrpMask) * 2u + 1);
        line.EndLine(out);
    }
}

void WriteBtModLine(const RioConfigModel& model, unsigned bt, std::ostream& out, LineBuffer& line) {
    const BtModRec& rec = model.Cfg.BtMod[bt];
    line.Add("BtMod, ");
    AddLocation(line, bt);
    line.Add(", Mode=");
    line.Add(ModeText(rec.Mode));
    line.Add(", Type=\"");
    std::size_t typeLength = FieldLength(rec.Type, TypeChars);
    line.Add(rec.Type, typeLength);
    line.Add("\"", 1);
    // Pads so that the lengths start in one column whatever the type.
    line.Add("                ", TypeChars - typeLength);
    line.Add(", BtrLen=");
    line.AddUnsigned(rec.BtrLen, 2);
    line.Add(", BtwLen=");
    line.AddUnsigned(rec.BtwLen, 2);
    line.Add(", BtrTme=");
    line.AddUnsigned(rec.BtrTme, 5);
    line.Add(", BtwTme=");
    line.AddUnsigned(rec.BtwTme, 5);
    if (rec.CfgLen != 0) {
        if (rec.BtFlags & BtFlagCfgForce) {
            line.Add(", CfgForce");
        }
        line.Add(", CfgLen=");
        line.AddUnsigned(rec.CfgLen, 2);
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
    line.EndLine(out);
}

void WriteRackMapLine(const char* keyword, unsigned rack, unsigned block, unsigned offset,
                      std::ostream& out, LineBuffer& line) {
    line.Add(keyword);
    line.AddRack(rack);
    line.Add(", ");
    line.AddUnsigned(block);
    line.Add(", ");
    line.AddUnsigned(offset, 3);
    line.EndLine(out);
}

void WriteRackMapLines(const RioConfigModel& model, Dir dir, std::ostream& out, LineBuffer& line) {
    for (unsigned r = 0; r < RackCount; ++r) {
        const MapEntry& e = model.Cfg.RackMapTbl[r];
        if (dir == Dir::Input && e.InpBlk != NotMapped) {
            WriteRackMapLine("MapRackInp, ", r, e.InpBlk, e.InpOfs, out, line);
        } else if (dir == Dir::Output && e.OutBlk != NotMapped) {
            WriteRackMapLine("MapRackOut, ", r, e.OutBlk, e.OutOfs, out, line);
        }
    }
}

// The text after ";" is the length of the range, for whoever reads the file.
void WriteBtMapLine(const char* keyword, unsigned bt, unsigned block, unsigned offset,
                    unsigned length, std::ostream& out, LineBuffer& line) {
    line.Add(keyword);
    AddLocation(line, bt);
    line.Add(", ");
    line.AddUnsigned(block);
    line.Add(", ");
    line.AddUnsigned(offset, 3);
    line.Add(" ; Len=");
    line.AddUnsigned(length, 3);
    line.Add(" words");
    line.EndLine(out);
}

void WriteBtMapLines(const RioConfigModel& model, Dir dir, std::ostream& out, LineBuffer& line) {
    for (unsigned bt = 0; bt < BtCount; ++bt) {
        const MapEntry& e = model.Cfg.BtMapTbl[bt];
        const BtModRec& rec = model.Cfg.BtMod[bt];
        if (dir == Dir::Input && e.InpBlk != NotMapped) {
            WriteBtMapLine("MapBtModInp, ", bt, e.InpBlk, e.InpOfs, BtInpLen(rec), out, line);
        } else if (dir == Dir::Output && e.OutBlk != NotMapped) {
            WriteBtMapLine("MapBtModOut, ", bt, e.OutBlk, e.OutOfs, BtOutLen(rec), out, line);
        }
    }
}

} // namespace

void WriteProjectFile(const RioConfigModel& model, std::ostream& out) {
    LineBuffer line;
    line.Add(ProjectHeader);
    line.EndLine(out);
    line.EndLine(out);

    line.Add("TelvaName, \"");
    line.Add(model.Cfg.TelvaName, FieldLength(model.Cfg.TelvaName, NameChars));
    line.Add("\"");
    line.EndLine(out);
    line.EndLine(out);

    line.Add("Baud, ");
    line.Add(BaudText(model.Cfg.BaudCode));
    line.EndLine(out);
    line.EndLine(out);

    if (model.Cfg.CfgFlags & CfgFlagLedDebugMode) {
        line.Add("LedDebugMode");
        line.EndLine(out);
        line.EndLine(out);
    }

    WriteRackLines(model, out, line);
    line.EndLine(out);

    for (unsigned bt = 0; bt < BtCount; ++bt) {
        if (IsBtPresent(model, bt)) {
            WriteBtModLine(model, bt, out, line);
        }
    }
    line.EndLine(out);

    WriteRackMapLines(model, Dir::Input, out, line);
    line.EndLine(out);
    WriteRackMapLines(model, Dir::Output, out, line);
    line.EndLine(out);
    WriteBtMapLines(model, Dir::Input, out, line);
    line.EndLine(out);
    WriteBtMapLines(model, Dir::Output, out, line);
    line.EndLine(out);
    line.Flush(out);
}
