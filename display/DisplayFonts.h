#pragma once

#include <QFont>

// The fonts of the display programs' texts, sized as character heights in
// pixels: "나눔고딕 ExtraBold" bold for every text but the status texts,
// which use "굴림" bold. Where a family is missing the nearest installed one
// stands in (NanumGothic in its ExtraBold or Bold face), so that Hangul never
// falls back to a font without it.
QFont displayTextFont(int pixelSize);
QFont displayStatusFont(int pixelSize);
