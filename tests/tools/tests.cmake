# Tests of this area: quorlin_test(<name> SOURCES ... LIBS ...), paths from tests/.
