// Writes and reads the cross-promotion cache with the platform's own binary formatter,
// so the engine's reader and writer can be checked against it.
//
//   JOV_Lib.exe write TOKENS OUT.jov   build a JOV_Data from a token file and serialize it
//   JOV_Lib.exe read IN.jov TOKENS     deserialize a cache file and write its tokens
//   JOV_Lib.exe zoo OUT.bin            serialize a Zoo: the other shapes the reader knows
//   JOV_Lib.exe zoo-check IN.bin       deserialize a Zoo and compare it with a fresh one
//
// Token file: one token per line, in member order. "S" + hex of the UTF-8 bytes is a
// string, "N" a null, "L" + count + "/" + capacity a list header.
using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[assembly: AssemblyVersion("1.0.0.0")]

namespace JOV_Lib
{
    [Serializable]
    public class RemoteSettings_JOV
    {
        public string videoAdsIOS = "";
        public string videoAdsGP = "";
        public string mediationIOSAppID = "";
        public string mediationIOSInterstitial = "";
        public string mediationIOSRewarded = "";
        public string mediationIOSBanner = "";
        public string mediationIOSNative = "";
        public string mediationGPAppID = "";
        public string mediationGPInterstitial = "";
        public string mediationGPRewarded = "";
        public string mediationGPBanner = "";
        public string mediationGPNative = "";
        public string creativeGroup = "";
    }

    [Serializable]
    public class CreativeGroup
    {
        public List<string> appNames_GP = new List<string>();
        public List<string> appNames_IOS = new List<string>();
    }

    [Serializable]
    public class AppData_Struct
    {
        public string name = "";
        public string playStoreLink = "";
        public string appStoreLink = "";
        public List<string> imageUrls = new List<string>();
    }

    [Serializable]
    public class AppsList
    {
        public List<AppData_Struct> gameList = new List<AppData_Struct>();
    }

    [Serializable]
    public class JOV_Data
    {
        public RemoteSettings_JOV remoteSettings_JOV = new RemoteSettings_JOV();
        public AppsList appsList = new AppsList();
        public CreativeGroup creativeGroup = new CreativeGroup();
    }

    [Serializable]
    public struct Point
    {
        public int x;
        public int y;
    }

    // Every primitive, boxed values, a struct, multi-dimensional, jagged and mixed arrays,
    // a generic list of a primitive, and a cycle back to the root.
    [Serializable]
    public class Zoo
    {
        public bool flag = true;
        public byte octet = 200;
        public sbyte small = -100;
        public char letter = '\u00e9';
        public short shortValue = -12345;
        public ushort ushortValue = 54321;
        public int intValue = -5;
        public uint uintValue = 4000000000;
        public long longValue = -9000000000;
        public ulong ulongValue = 18000000000000000000;
        public float single = 1.5f;
        public double real = -2.25;
        public decimal money = 12.345m;
        public TimeSpan span = TimeSpan.FromSeconds(90);
        public DateTime when = new DateTime(2020, 1, 2, 3, 4, 5, DateTimeKind.Utc);
        public object boxed = 42;
        public object boxedText = "boxed";
        public Point point = new Point { x = 3, y = -4 };
        public int[] numbers = { 1, 2, 3 };
        public double[,] grid = { { 1, 2, 3 }, { 4, 5, 6 } };
        public string[][] jagged = { new[] { "a", "b" }, null, new string[0] };
        public object[] mixed = { 7, "seven", null, null, null, new Point { x = 1, y = 2 } };
        public List<int> counts = new List<int> { 10, 20, 30 };
        public Zoo self;

        // The first field that differs from a fresh Zoo, or null.
        public string Difference()
        {
            var z = new Zoo();
            if (flag != z.flag) return "flag";
            if (octet != z.octet) return "octet";
            if (small != z.small) return "small";
            if (letter != z.letter) return "letter";
            if (shortValue != z.shortValue) return "shortValue";
            if (ushortValue != z.ushortValue) return "ushortValue";
            if (intValue != z.intValue) return "intValue";
            if (uintValue != z.uintValue) return "uintValue";
            if (longValue != z.longValue) return "longValue";
            if (ulongValue != z.ulongValue) return "ulongValue";
            if (single != z.single) return "single";
            if (real != z.real) return "real";
            if (money != z.money) return "money";
            if (span != z.span) return "span";
            if (when != z.when || when.Kind != z.when.Kind) return "when";
            if (!(boxed is int) || (int)boxed != 42) return "boxed";
            if (!(boxedText is string) || (string)boxedText != "boxed") return "boxedText";
            if (point.x != 3 || point.y != -4) return "point";
            if (numbers == null || numbers.Length != 3 || numbers[2] != 3) return "numbers";
            if (grid == null || grid.GetLength(0) != 2 || grid.GetLength(1) != 3 || grid[1, 2] != 6) return "grid";
            if (jagged == null || jagged.Length != 3 || jagged[0][1] != "b" || jagged[1] != null ||
                jagged[2].Length != 0) return "jagged";
            if (mixed == null || mixed.Length != 6 || (int)mixed[0] != 7 || (string)mixed[1] != "seven" ||
                mixed[2] != null || mixed[4] != null || ((Point)mixed[5]).y != 2) return "mixed";
            if (counts == null || counts.Count != 3 || counts[2] != 30) return "counts";
            if (!object.ReferenceEquals(self, this)) return "self";
            return null;
        }
    }

    class TokenReader
    {
        readonly string[] lines;
        int next;
        public TokenReader(string path) { lines = File.ReadAllLines(path); }

        string Take()
        {
            if (next >= lines.Length) throw new InvalidDataException("token file ends early");
            return lines[next++];
        }

        public string String()
        {
            string t = Take();
            if (t == "N") return null;
            if (!t.StartsWith("S")) throw new InvalidDataException("expected a string token, got " + t);
            string hex = t.Substring(1);
            byte[] bytes = new byte[hex.Length / 2];
            for (int i = 0; i < bytes.Length; i++)
                bytes[i] = Convert.ToByte(hex.Substring(2 * i, 2), 16);
            // Interned, so equal texts are one object and the formatter writes references to it.
            return string.Intern(Encoding.UTF8.GetString(bytes));
        }

        public List<T> List<T>(Func<T> item) where T : class
        {
            string t = Take();
            if (t == "N") return null;
            if (!t.StartsWith("L")) throw new InvalidDataException("expected a list token, got " + t);
            string[] parts = t.Substring(1).Split('/');
            int count = int.Parse(parts[0]);
            var list = new List<T>(int.Parse(parts[1]));
            for (int i = 0; i < count; i++) list.Add(item());
            return list;
        }
    }

    class TokenWriter
    {
        readonly StringBuilder text = new StringBuilder();

        public void String(string s)
        {
            if (s == null) { text.Append("N\n"); return; }
            text.Append('S');
            foreach (byte b in Encoding.UTF8.GetBytes(s)) text.Append(b.ToString("x2"));
            text.Append('\n');
        }

        public void List<T>(List<T> list, Action<T> item)
        {
            if (list == null) { text.Append("N\n"); return; }
            text.Append("L" + list.Count + "/" + list.Capacity + "\n");
            foreach (T t in list) item(t);
        }

        public void Save(string path) { File.WriteAllText(path, text.ToString()); }
    }

    static class Program
    {
        static JOV_Data Build(TokenReader r)
        {
            var d = new JOV_Data();
            var s = d.remoteSettings_JOV;
            s.videoAdsIOS = r.String();
            s.videoAdsGP = r.String();
            s.mediationIOSAppID = r.String();
            s.mediationIOSInterstitial = r.String();
            s.mediationIOSRewarded = r.String();
            s.mediationIOSBanner = r.String();
            s.mediationIOSNative = r.String();
            s.mediationGPAppID = r.String();
            s.mediationGPInterstitial = r.String();
            s.mediationGPRewarded = r.String();
            s.mediationGPBanner = r.String();
            s.mediationGPNative = r.String();
            s.creativeGroup = r.String();
            d.appsList.gameList = r.List(() => {
                var a = new AppData_Struct();
                a.name = r.String();
                a.playStoreLink = r.String();
                a.appStoreLink = r.String();
                a.imageUrls = r.List(() => r.String());
                return a;
            });
            d.creativeGroup.appNames_GP = r.List(() => r.String());
            d.creativeGroup.appNames_IOS = r.List(() => r.String());
            return d;
        }

        static void Dump(JOV_Data d, TokenWriter w)
        {
            var s = d.remoteSettings_JOV;
            w.String(s.videoAdsIOS);
            w.String(s.videoAdsGP);
            w.String(s.mediationIOSAppID);
            w.String(s.mediationIOSInterstitial);
            w.String(s.mediationIOSRewarded);
            w.String(s.mediationIOSBanner);
            w.String(s.mediationIOSNative);
            w.String(s.mediationGPAppID);
            w.String(s.mediationGPInterstitial);
            w.String(s.mediationGPRewarded);
            w.String(s.mediationGPBanner);
            w.String(s.mediationGPNative);
            w.String(s.creativeGroup);
            w.List(d.appsList.gameList, a => {
                w.String(a.name);
                w.String(a.playStoreLink);
                w.String(a.appStoreLink);
                w.List(a.imageUrls, u => w.String(u));
            });
            w.List(d.creativeGroup.appNames_GP, n => w.String(n));
            w.List(d.creativeGroup.appNames_IOS, n => w.String(n));
        }

        static int Main(string[] args)
        {
            try
            {
                if (args.Length == 3 && args[0] == "write")
                {
                    JOV_Data d = Build(new TokenReader(args[1]));
                    using (var f = File.Create(args[2])) new BinaryFormatter().Serialize(f, d);
                    return 0;
                }
                if (args.Length == 2 && args[0] == "zoo")
                {
                    var z = new Zoo();
                    z.self = z;
                    using (var f = File.Create(args[1])) new BinaryFormatter().Serialize(f, z);
                    return 0;
                }
                if (args.Length == 2 && args[0] == "zoo-check")
                {
                    object root;
                    using (var f = File.OpenRead(args[1])) root = new BinaryFormatter().Deserialize(f);
                    var z = root as Zoo;
                    if (z == null) { Console.Error.WriteLine("root is not a Zoo"); return 3; }
                    string diff = z.Difference();
                    if (diff != null) { Console.Error.WriteLine("field differs: " + diff); return 4; }
                    return 0;
                }
                if (args.Length == 3 && args[0] == "read")
                {
                    object root;
                    using (var f = File.OpenRead(args[1])) root = new BinaryFormatter().Deserialize(f);
                    var d = root as JOV_Data;
                    if (d == null) { Console.Error.WriteLine("root is not a JOV_Data"); return 3; }
                    var w = new TokenWriter();
                    Dump(d, w);
                    w.Save(args[2]);
                    return 0;
                }
                Console.Error.WriteLine("usage: JOV_Lib.exe write TOKENS OUT.jov | read IN.jov TOKENS");
                return 1;
            }
            catch (Exception e)
            {
                Console.Error.WriteLine(e.ToString());
                return 2;
            }
        }
    }
}
