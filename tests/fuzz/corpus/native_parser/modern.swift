@available(iOS 17, *)
#Preview("Dark") { ContentView().preferredColorScheme(.dark) }
@Suite struct Tests {
  @Test func `host and item are released together`() async throws(MyError) {
    #expect(a == b)
    let r = #/(?<n>\d+)/#
    let s = #"raw \#(value) "q" "#
    let m = """
      multi \(f("nested \(g(1))"))
      """
    nonisolated(unsafe) var x = repeat each items
    if xs.contains { $0 > 1 } { consume y }
    switch v { case let .a(q) where q > 1: fallthrough case is Int: break @unknown default: () }
  }
}
struct NC: ~Copyable { borrowing func f() -> some View { if c { A() } else { B() } } }
