#pragma once

// The screens name the Windows fonts they were designed with ("MS Sans
// Serif", "Arial", "Times New Roman"); map them onto the metric-compatible
// Liberation families so that texts keep their designed widths. Call once,
// after the QApplication exists and before windows are built.
void RegisterFontSubstitutes();
