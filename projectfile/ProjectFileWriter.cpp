#include "ProjectFileWriter.h"

#include "Addressing.h"
#include "BlockMapping.h"
#include "CodeTexts.h"

#include <cstdio>
#include <cstring>

namespace {

// Lines are assembled here and appended to the text a few KiB at a time,
// which costs less than appending each field. A BtMod line with 64
// configuration words is well below MaxLine. The numbers are formatted by
// hand: printf per field costs more than all the rest.
class LineBuffer {
  public:
    explicit LineBuffer(std::string& out) : out_(out) {}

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

    // Ends the line; the buffer goes to the text when another line might
    // not fit behind it.
    void EndLine() {
        Add("\r\n", 2);
        if (Length > sizeof Text - MaxLine) {
            Flush();
        }
    }

    void Flush() {
        out_.append(Text, Length);
        Length = 0;
    }

  private:
    static constexpr std::size_t MaxLine = 1024;
    std::string& out_;
    char Text[8 * 1024];
    std::size_t Length = 0;
};

// Room for the whole text, so that it is never copied as it grows: the
// longest each line can be, counted for the lines this project has.
std::size_t TextSizeBound(const RioConfigModel& model) {
    constexpr std::size_t HeadLines = 128 + NameChars; // header, name, baud, LED mode
    constexpr std::size_t RackLine = 24;               // "Rack, 0o76, 6, 7"
    constexpr std::size_t MapLine = 64;                // "MapBtModInp, 0o76, 7, 1, 14, 247 ; ..."
    constexpr std::size_t BtModLine = 192;             // all but the configuration words
    constexpr std::size_t HexWord = 7;                 // " 0x1234"
    std::size_t bound = HeadLines + 8 * 2;
    for (unsigned s = 0; s < SegCount; ++s) {
        bound += model.Cfg.RackTbl[s] != 0 ? RackLine : 0;
    }
    bound += RackCount * 2 * MapLine;
    for (unsigned bt = 0; bt < BtCount; ++bt) {
        if (IsBtPresent(model, bt)) {
            const unsigned words = model.Cfg.BtMod[bt].CfgLen;
            bound += BtModLine + 2 * MapLine +
                     HexWord * (words < CfgWordsPerModule ? words : CfgWordsPerModule);
        }
    }
    return bound;
}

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

void WriteRackLines(const RioConfigModel& model, LineBuffer& line) {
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
        line.EndLine();
    }
}

void WriteBtModLine(const RioConfigModel& model, unsigned bt, LineBuffer& line) {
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
    line.EndLine();
}

void WriteRackMapLine(const char* keyword, unsigned rack, unsigned block, unsigned offset,
                      LineBuffer& line) {
    line.Add(keyword);
    line.AddRack(rack);
    line.Add(", ");
    line.AddUnsigned(block);
    line.Add(", ");
    line.AddUnsigned(offset, 3);
    line.EndLine();
}

void WriteRackMapLines(const RioConfigModel& model, Dir dir, LineBuffer& line) {
    for (unsigned r = 0; r < RackCount; ++r) {
        const MapEntry& e = model.Cfg.RackMapTbl[r];
        if (dir == Dir::Input && e.InpBlk != NotMapped) {
            WriteRackMapLine("MapRackInp, ", r, e.InpBlk, e.InpOfs, line);
        } else if (dir == Dir::Output && e.OutBlk != NotMapped) {
            WriteRackMapLine("MapRackOut, ", r, e.OutBlk, e.OutOfs, line);
        }
    }
}

// The text after ";" is the length of the range, for whoever reads the file.
void WriteBtMapLine(const char* keyword, unsigned bt, unsigned block, unsigned offset,
                    unsigned length, LineBuffer& line) {
    line.Add(keyword);
    AddLocation(line, bt);
    line.Add(", ");
    line.AddUnsigned(block);
    line.Add(", ");
    line.AddUnsigned(offset, 3);
    line.Add(" ; Len=");
    line.AddUnsigned(length, 3);
    line.Add(" words");
    line.EndLine();
}

void WriteBtMapLines(const RioConfigModel& model, Dir dir, LineBuffer& line) {
    for (unsigned bt = 0; bt < BtCount; ++bt) {
        const MapEntry& e = model.Cfg.BtMapTbl[bt];
        const BtModRec& rec = model.Cfg.BtMod[bt];
        if (dir == Dir::Input && e.InpBlk != NotMapped) {
            WriteBtMapLine("MapBtModInp, ", bt, e.InpBlk, e.InpOfs, BtInpLen(rec), line);
        } else if (dir == Dir::Output && e.OutBlk != NotMapped) {
            WriteBtMapLine("MapBtModOut, ", bt, e.OutBlk, e.OutOfs, BtOutLen(rec), line);
        }
    }
}

} // namespace

std::string ProjectFileText(const RioConfigModel& model) {
    std::string text;
    text.reserve(TextSizeBound(model));
    LineBuffer line(text);
    line.Add(ProjectHeader);
    line.EndLine();
    line.EndLine();

    line.Add("TelvaName, \"");
    line.Add(model.Cfg.TelvaName, FieldLength(model.Cfg.TelvaName, NameChars));
    line.Add("\"");
    line.EndLine();
    line.EndLine();

    line.Add("Baud, ");
    line.Add(BaudText(model.Cfg.BaudCode));
    line.EndLine();
    line.EndLine();

    if (model.Cfg.CfgFlags & CfgFlagLedDebugMode) {
        line.Add("LedDebugMode");
        line.EndLine();
        line.EndLine();
    }

    WriteRackLines(model, line);
    line.EndLine();

    for (unsigned bt = 0; bt < BtCount; ++bt) {
        if (IsBtPresent(model, bt)) {
            WriteBtModLine(model, bt, line);
        }
    }
    line.EndLine();

    WriteRackMapLines(model, Dir::Input, line);
    line.EndLine();
    WriteRackMapLines(model, Dir::Output, line);
    line.EndLine();
    WriteBtMapLines(model, Dir::Input, line);
    line.EndLine();
    WriteBtMapLines(model, Dir::Output, line);
    line.EndLine();
    line.Flush();
    return text;
}

void WriteProjectFile(const RioConfigModel& model, std::ostream& out) {
    const std::string text = ProjectFileText(model);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}
