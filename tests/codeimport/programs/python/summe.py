n = int(input())
summe = 0
for i in range(1, n + 1):
    summe = summe + i
print("Summe:", summe)
