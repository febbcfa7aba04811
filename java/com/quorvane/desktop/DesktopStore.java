package com.quorvane.desktop;

import com.quorvane.QuorvaneJniHelper;
import java.nio.charset.StandardCharsets;
import java.security.GeneralSecurityException;
import java.security.KeyFactory;
import java.security.PrivateKey;
import java.security.SecureRandom;
import java.security.Signature;
import java.security.spec.PKCS8EncodedKeySpec;
import java.util.ArrayList;
import java.util.Base64;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.Future;
import java.util.concurrent.FutureTask;

/**
 * A simulated store. Prices come back for the products asked for; a purchase is approved (or
 * cancelled, as configured) and reported with purchase data signed SHA256withRSA with the key the
 * build made for it (build/<preset>/storekey/store_private_key.der, named by the system property
 * "glyphfall.storeKey"); the game verifies with the public half compiled in. Answers reach the game
 * through the game-loop queue. Beside this store's files the game keeps its own sealed record of the
 * orders it credited ("redeemed_orders.json", Classes/services/ZEBRedeemedOrders), so that a
 * report is refused when either that record or the account file has seen its order.
 */
final class DesktopStore {
    /** The system property that names the build's store key (PKCS#8 DER). */
    static final String KEY_PROPERTY = "glyphfall.storeKey";
    static final String PACKAGE_NAME = "com.quorvane.glyphfall";
    private static final String[] DEFAULT_PRICES = {"$0.99", "$4.99", "$9.99"};

    private final DesktopFiles files;
    private SecureRandom random;  // made at the first purchase: making one loads the security providers
    private final Map<String, String> prices = new HashMap<>();
    private final List<String> products = new ArrayList<>();
    private PrivateKey signingKey;  // guarded by this (loadKey)
    // The key's load begun by the last init(): true when the key is there. Reading it takes the
    // security providers' start (KeyFactory, about 20 ms), so it runs on a thread of its own and
    // the first question that needs the answer waits for it.
    private Future<Boolean> opening;
    private boolean approvePurchases = true;
    private long orderCounter;
    /** Where order times come from: the wall clock, or a session's frame clock so that a replay repeats them. */
    static volatile java.util.function.LongSupplier clock = System::currentTimeMillis;
    /**
     * With glyphfall.storeRedeliver=true the store behaves as stores do with purchases the game
     * never acknowledged: it keeps every signed report ("store_reports.log") and delivers them all
     * again when it opens, and each new one a second time. The game must credit each order once.
     */
    static final String REPORTS_FILE = "store_reports.log";
    private final boolean redeliver = Boolean.getBoolean("glyphfall.storeRedeliver");

    DesktopStore(DesktopFiles files) {
        this.files = files;
    }

    /** Sets a display price (it must not hold ";" or ":", the separators of the price text). */
    void setPrice(String productId, String price) {
        prices.put(productId, price);
    }

    /** Whether purchases complete (default) or the user cancels them. */
    void setApprovePurchases(boolean approve) {
        approvePurchases = approve;
    }

    /** Code 0: the store opens; the signing key is loaded (see opening). */
    void init(String setting) {
        FutureTask<Boolean> task = new FutureTask<>(() -> {
            boolean ok = loadKey();
            if (!ok) System.err.println("PLATFORM: store: no signing key, purchases are refused");
            return ok;
        });
        opening = task;
        Thread loader = new Thread(task, "desktop-store-key");
        loader.setDaemon(true);
        loader.start();
        if (redeliver && isInitialised()) redeliverKeptReports();
    }

    private void redeliverKeptReports() {
        byte[] kept = files.read(REPORTS_FILE);
        if (kept == null) return;
        for (String line : new String(kept, StandardCharsets.UTF_8).split("\n")) {
            String[] f = line.split("\t", -1);
            if (f.length != 4) continue;
            System.out.println("PLATFORM: store: delivering the kept report of " + f[1] + " again");
            QuorvaneJniHelper.runOnGameThread(() -> QuorvaneJniHelper.nativeCallBuyGold(1, f[1], f[2], f[3]));
        }
    }

    /** Whether the store opened with its key; waits for the load under way. */
    boolean isInitialised() {
        if (opening == null) return false;
        boolean interrupted = false;
        try {
            while (true) {
                try {
                    return opening.get();
                } catch (InterruptedException e) {
                    interrupted = true;
                } catch (ExecutionException e) {
                    System.err.println("PLATFORM: store: cannot read the signing key: " + e.getCause());
                    return false;
                }
            }
        } finally {
            if (interrupted) Thread.currentThread().interrupt();
        }
    }

    /** Code 1: identifiers joined by ";"; answers with "id:price;..." for those it knows. */
    void loadProducts(String list) {
        products.clear();
        StringBuilder answer = new StringBuilder();
        int position = 0;
        for (String id : (list == null ? "" : list).split(";")) {
            if (id.isEmpty()) continue;
            products.add(id);
            String price = prices.getOrDefault(id, DEFAULT_PRICES[Math.min(position, DEFAULT_PRICES.length - 1)]);
            ++position;
            if (answer.length() > 0) answer.append(';');
            answer.append(id).append(':').append(price);
        }
        String text = answer.toString();
        QuorvaneJniHelper.runOnGameThread(() -> QuorvaneJniHelper.nativeGetProductPriceSucc(text));
    }

    /** Code 3: a purchase of one product, reported through nativeCallBuyGold. */
    void buy(String productId) {
        String id = productId == null ? "" : productId;
        if (!isInitialised() || !products.contains(id)) {
            System.err.println("PLATFORM: store: cannot sell '" + DesktopFiles.oneLine(id) + "'");
            QuorvaneJniHelper.runOnGameThread(() -> QuorvaneJniHelper.nativeCallBuyGold(0, id, "", ""));
            return;
        }
        if (!approvePurchases) {
            System.out.println("PLATFORM: store: purchase of " + id + " cancelled");
            QuorvaneJniHelper.runOnGameThread(() -> QuorvaneJniHelper.nativeCallBuyGold(0, id, "", ""));
            return;
        }
        long now = clock.getAsLong();
        String orderId = String.format("DESKTOP.%d.%d", now, ++orderCounter);
        byte[] token = new byte[16];
        if (random == null) random = new SecureRandom();
        random.nextBytes(token);
        String data = "{\"orderId\":\"" + json(orderId) + "\",\"packageName\":\"" + PACKAGE_NAME
                      + "\",\"productId\":\"" + json(id) + "\",\"purchaseTime\":" + now
                      + ",\"purchaseState\":0,\"purchaseToken\":\"" + Base64.getUrlEncoder().withoutPadding().encodeToString(token)
                      + "\"}";
        String signature = sign(data);
        if (signature == null) {
            QuorvaneJniHelper.runOnGameThread(() -> QuorvaneJniHelper.nativeCallBuyGold(0, id, "", ""));
            return;
        }
        files.appendLine("orders.log", orderId, id);
        System.out.println("PLATFORM: store: sold " + id + " (" + orderId + ")");
        QuorvaneJniHelper.runOnGameThread(() -> QuorvaneJniHelper.nativeCallBuyGold(1, id, data, signature));
        if (redeliver) {
            files.appendLine(REPORTS_FILE, id, data, signature);
            System.out.println("PLATFORM: store: delivering the report of " + id + " again");
            QuorvaneJniHelper.runOnGameThread(() -> QuorvaneJniHelper.nativeCallBuyGold(1, id, data, signature));
        }
    }

    /** Base64 of the SHA256withRSA signature of the UTF-8 text, or null on failure. */
    String sign(String text) {
        try {
            Signature s = Signature.getInstance("SHA256withRSA");
            if (!loadKey()) return null;
            s.initSign(signingKey);
            s.update(text.getBytes(StandardCharsets.UTF_8));
            return Base64.getEncoder().encodeToString(s.sign());
        } catch (GeneralSecurityException | RuntimeException e) {
            System.err.println("PLATFORM: store: cannot sign: " + e);
            return null;
        }
    }

    /**
     * Loads the signing key the build made (its public half is compiled into the game), from the
     * file the system property "glyphfall.storeKey" names. Nothing is read from or written to the
     * save folder: a key there would let whoever can write it sign purchases.
     */
    private synchronized boolean loadKey() {
        if (signingKey != null) return true;
        String path = System.getProperty(KEY_PROPERTY);
        if (path == null || path.isEmpty()) {
            System.err.println("PLATFORM: store: no signing key (-D" + KEY_PROPERTY + " is not set)");
            return false;
        }
        try {
            byte[] der = java.nio.file.Files.readAllBytes(java.nio.file.Paths.get(path));
            signingKey = KeyFactory.getInstance("RSA").generatePrivate(new PKCS8EncodedKeySpec(der));
            return true;
        } catch (java.io.IOException | GeneralSecurityException e) {
            System.err.println("PLATFORM: store: cannot read the signing key " + path + ": " + e.getMessage());
            return false;
        }
    }

    /** A text as the inside of a JSON string. */
    static String json(String text) {
        StringBuilder out = new StringBuilder(text.length() + 8);
        for (int i = 0; i < text.length(); ++i) {
            char c = text.charAt(i);
            switch (c) {
                case '"' -> out.append("\\\"");
                case '\\' -> out.append("\\\\");
                default -> {
                    if (c < 0x20) out.append(String.format("\\u%04x", (int) c));
                    else out.append(c);
                }
            }
        }
        return out.toString();
    }
}
