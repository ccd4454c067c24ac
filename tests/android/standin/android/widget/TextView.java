package android.widget;

import android.content.Context;
import android.view.View;

public class TextView extends View {
    private CharSequence mText = "";
    public TextView(Context context) { super(context); }
    public void setText(CharSequence text) { mText = text; }
    public CharSequence getText() { return mText; }
    public void setTextColor(int color) {}
    public void setGravity(int gravity) {}
}
