#pragma once
// The editor fields of the rich text that node templates set (RichText; the marker
// RichTextAssetIdentify has none). Declared once, before any template is spawned.

namespace hostui {

void DeclareRichTextFields();

}  // namespace hostui
