Text("x").font(.system(size: 14))
a.b = c + d
self.title = "S"
Button(action: save) { Image(systemName: "x") } label: { Text("y") }
let x: Int = -10, y = 2.5
@IBOutlet weak var b: UIButton!
class A: UIViewController, Foo { override func viewDidLoad() { super.viewDidLoad() } }
var v: Int { get { 1 } }
