a
bc
  é = "ü"
