func f() {
  let = = )
  Button("x") { Image("y") }
}
}}
