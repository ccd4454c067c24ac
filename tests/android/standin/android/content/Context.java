package android.content;

import android.content.res.AssetManager;
import android.content.res.Resources;

import java.io.File;

public abstract class Context {
    public abstract AssetManager getAssets();
    public abstract Resources getResources();
    public abstract File getFilesDir();
    public abstract String getPackageName();
    public abstract void startActivity(Intent intent);
}
