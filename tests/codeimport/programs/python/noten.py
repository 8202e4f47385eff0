note = int(input())
match note:
    case 1 | 2:
        print("gut")
    case 3 | 4:
        print("befriedigend")
    case 5:
        print("mangelhaft")
    case _:
        print("ungenügend")
