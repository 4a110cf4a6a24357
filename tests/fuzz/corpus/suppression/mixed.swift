// kestrivane:disable A11Y.SWIFTUI.MISSING_LABEL
Button("x") {}
let s = "// kestrivane:enable all"
//kestrivane:disable all
// kestrivane:enable   A11Y.UIKIT.SCREEN_TITLE trailing words
