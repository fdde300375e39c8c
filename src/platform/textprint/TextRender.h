#pragma once
// Pictures of the pages the reader found in a job's bytes: a PNG per page or
// one PDF, drawn in a fixed-pitch font at each glyph's place and pitch.
#include "platform/textprint/EscP.h"

#include <QImage>
#include <QStringList>

namespace textprint {

QImage renderPage(const ReadPage& page, int dotsPerInch = 120);
// The pages as BASE.png (one page) or BASE-1.png, BASE-2.png ...; returns the
// files written. Throws EInOutError when a file cannot be written.
QStringList writePngs(const std::vector<ReadPage>& pages, const QString& base);
void writePdf(const std::vector<ReadPage>& pages, const QString& path);

}  // namespace textprint
