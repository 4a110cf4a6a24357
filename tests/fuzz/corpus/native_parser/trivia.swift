// header
let a = 1 // trailing

  /* own */ foo(x) /* t */
Text("x")
#if os(iOS)
  .padding()
#else
  .bold()
#endif
  .font(.title)
let s = "#if not"
