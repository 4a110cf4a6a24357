@MainActor struct V: View { @State private var (a, _) = (1, 2)
  func f(_ x: Int, y: String = "") async throws -> Int { return 1 } }
extension Foo: Bar where T: Baz {}
enum E { case a, b(Int) }
let v = if c { 1 } else { 2 }
let w = switch x { case .a: 1 default: 2 }
let arr = [1, 2], d = [a: 1]
let sel = #selector(foo(_:))
let z = Self.init()
foo { [weak self] (a: Int) -> Void in print(a) }
guard let x = y else { return }
for i in 0..<10 where i > 2 { }
init(a: Int) { self.a = a }
#Preview { V() }
