import java.util.Scanner;

public class Fakultaet {
    public static void main(String[] args) {
        Scanner sc = new Scanner(System.in);
        int n = sc.nextInt();
        long f = 1;
        int i = 1;
        do {
            f = f * i;
            i++;
        } while (i <= n);
        System.out.println(n + "! = " + f);
    }
}
