#pragma once
// The program's icon, drawn at run time so that the program needs no image files.

#include <QIcon>

QIcon TessickIcon();
