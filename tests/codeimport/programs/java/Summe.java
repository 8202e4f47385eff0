import java.util.Scanner;

public class Summe {
    public static void main(String[] args) {
        Scanner sc = new Scanner(System.in);
        int n = sc.nextInt();
        int summe = 0;
        for (int i = 1; i <= n; i++) {
            summe += i;
        }
        System.out.println("Summe: " + summe);
    }
}
