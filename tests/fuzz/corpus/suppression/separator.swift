a // kestrivane:disable X
