/*
 * Names a BT module by its index: index 37 gives "BT Module 02 2 1".
 */
#include "BtLocationText.h"

#include "Addressing.h"

#include <cstdio>

std::string BtLocationText(unsigned btIndex) {
    char text[32];
    std::snprintf(text, sizeof text, "BT Module %02o %u %u", BtRack(btIndex), BtIoGroup(btIndex),
                  BtSlot(btIndex));
    return text;
}
