def ggt(a, b):
    while b != 0:
        r = a % b
        a = b
        b = r
    return a


def zeige(z):
    print("Zahl", z)


n = int(input())
zahlen = [12, 18, 27, 30]
for z in zahlen:
    if z % 2 == 0 and z > n:
        print(z, "gerade")
    elif z % 3 == 0 or not z < 100:
        print(z, "durch 3")
    else:
        zeige(z)
k = 0
while k < len(zahlen) - 1:
    print("ggt ", k, ": ", ggt(zahlen[k], zahlen[k + 1]))
    k += 1
for j in range(10, 0, -3):
    print(j // 2, " ", j / 2)
