// Writes the largest project of the shipped template types (63 racks, a BT
// module in every slot, everything mapped) to a file, for the end-to-end
// benchmarks of the programs:
//   largest-project-file TEMPLATES_DIR OUT
// Exit status 0 when written, 1 otherwise.

#include "LargestProject.h"
#include "ProjectFileWriter.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: largest-project-file TEMPLATES_DIR OUT\n");
        return 2;
    }
    auto model = LargestProjectOfShippedTypes(argv[1]);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    WriteProjectFile(*model, out);
    out.close();
    return out ? 0 : 1;
}
