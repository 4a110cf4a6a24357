button.titleLabel?.font = x!
a[0] = (1, b: 2)
let k = \Person.name
let z = try await f()
let t = cond ? a : b as? Int
x += 1 + 2 * 3
let s = "a\(b)c"
foo { x in x }
if a is B {}
