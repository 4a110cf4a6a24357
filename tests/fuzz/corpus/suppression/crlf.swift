// kestrivane:disable all
lineline
// kestrivane:enable all