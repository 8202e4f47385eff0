n = int(input())
f = 1
i = 1
while True:
    f = f * i
    i += 1
    if i > n:
        break
print(f"{n}! = {f}")
